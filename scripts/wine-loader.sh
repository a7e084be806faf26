# Sourced: sets wine_command, the command that starts a Windows program under Wine here.
#
# Debian's Wine comes without its preloader, which would reserve the fixed addresses of a
# Windows process before Linux maps anything. With address randomization, what Linux maps
# at random now and then takes the shared user data page (0x7FFE0000) first, and the
# program ends before its first line with status 1, saying only when err messages are on
# "failed to map the shared user data: c0000018"; on these machines about one start in
# ten thousand, helpers and child processes included. Without randomization every start
# lays out the same addresses. Every process Wine starts inherits the setting.
# https://www.winehq.org/docs/winedev-guide/x2797 (laying out the address space)
if setarch "$(uname -m)" -R true 2>/dev/null; then
  wine_command=(setarch "$(uname -m)" -R wine)
else
  wine_command=(wine)  # personality() refused, by a seccomp profile: randomized as before
fi
