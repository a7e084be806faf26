#!/usr/bin/env python3
"""Makes damaged type libraries, from good ones, for the damage campaign.

    typelib_damage.py --tlb FILE --dll FILE [--seed N] [--count N] [--families] OUT

Writes OUT/NNNNN.tlb or OUT/NNNNN.dll files and OUT/corpus.tsv, one line a case:
the path to inspect (a DLL's may carry a resource number, as in "x.dll\\3"), the kind
of damage and what was done. The same seed and sources give the same corpus.

    typelib_damage.py ... [--custom FILE] [--imports DIR] OUT

--custom: a library with custom data (the custom-data fixture) for the custom-data cases;
--imports: the folder that is C:\\t of the prefix the cases are inspected in, where the
libraries that import cases name by full path are written (without it they are missing).
The import cases also write OUT/widgets.tlb, a library that one of them finds only by its
bare name, when the inspection runs in OUT.

Kinds of damage:
  field       a field of the header, the segment directory, a type-info record, a
              function or variable record, a parameter entry, the type table or an
              array description overwritten with a boundary value (0, -1, 1, 2, 0x7FFF,
              0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, the value +-1, the
              file's size)
  family      the inconsistent combinations oleaut32 is known to fall over, and (with
              --families) each segment marked absent with a length
  truncated   the file cut at a record boundary
  resource    the same inside a DLL's TYPELIB resource, and damage to its resource
              directory and data entry, and resource numbers that name nothing
  imports     imports the registry does not know, by bare name (stdole2.tlb, or a
              library beside the file) and by full path (a library that fails the
              check, one that is missing, two that derive from each other)
  custom      custom-data chains that loop, custom-data offsets of the library, a type,
              a function, a parameter or a variable past their segment
  odd         an empty file, a folder, a text file, a header claiming 2^31 types, files
              of 4 GB and more (sparse)
With --families only the family, import, custom and size cases are written (each
family's every variant), and every damage to the resource directory and to the data
entry's address.
Standard library only.
"""

import argparse
import pathlib
import random
import struct

HEADER_SIZE = 0x54
HELP_DLL = 0x100
SEGMENTS = 15
SEGMENT_ENTRY = 16
TYPEINFO_SIZE = 0x64
TYPE_SEGMENT, ARRAY_SEGMENT = 9, 10
HAS_DEFAULTS = 0x1000
PARAMFLAG_FHASDEFAULT = 0x20
VT_BSTR, VT_DISPATCH, VT_UNKNOWN = 8, 9, 13
VT_PTR, VT_SAFEARRAY, VT_CARRAY, VT_USERDEFINED = 26, 27, 28, 29
VAR_CONST = 2


def i32(data, at):
    return struct.unpack_from("<i", data, at)[0]


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


class Msft:
    """Where the records of an MSFT image lie, as offsets from its start."""

    def __init__(self, data):
        assert data[:4] == b"MSFT"
        self.data = data
        at = HEADER_SIZE + (4 if i32(data, 0x14) & HELP_DLL else 0)
        self.typeinfo_table = at
        self.typeinfo_count = i32(data, 0x20)
        at += 4 * self.typeinfo_count
        self.segment_directory = at
        self.segments = [(i32(data, at + s * SEGMENT_ENTRY), i32(data, at + s * SEGMENT_ENTRY + 4))
                         for s in range(SEGMENTS)]
        self.typeinfos = [self.segments[0][0] + i32(data, self.typeinfo_table + 4 * t)
                          for t in range(self.typeinfo_count)]
        self.functions, self.variables, self.parameters, self.defaults = [], [], [], []
        for typeinfo in self.typeinfos:
            self._members(typeinfo)

    def _members(self, typeinfo):
        data = self.data
        functions, variables = u16(data, typeinfo + 0x18), u16(data, typeinfo + 0x1A)
        if functions + variables == 0:
            return
        block = i32(data, typeinfo + 4)
        at, end = block + 4, block + 4 + i32(data, block)
        for n in range(functions + variables):
            if at + 12 > end:
                return
            length = u16(data, at)
            if n < functions:
                self.functions.append((at, length))
                count = struct.unpack_from("<h", data, at + 0x14)[0]
                defaults = i32(data, at + 0x10) & HAS_DEFAULTS
                per = 16 if defaults else 12
                first = at + length - 12 * count
                self.parameters += [first + 12 * p for p in range(count)]
                if defaults:
                    self.defaults += [at + length - per * count + 4 * p for p in range(count)]
            else:
                self.variables.append((at, length))
            at += length

    def segment(self, s):
        return self.segments[s]

    def fields(self):
        """(offset, size, name) of every field the campaign overwrites."""
        fields = [(o, 4, "header+%#x" % o) for o in range(0, HEADER_SIZE, 4)]
        for s in range(SEGMENTS):
            base = self.segment_directory + s * SEGMENT_ENTRY
            fields += [(base, 4, "segment %d offset" % s), (base + 4, 4, "segment %d length" % s)]
        for t, typeinfo in enumerate(self.typeinfos):
            fields += [(typeinfo + o, 4, "typeinfo %d+%#x" % (t, o)) for o in range(0, TYPEINFO_SIZE, 4)]
            fields += [(typeinfo + 0x18, 2, "typeinfo %d functions" % t),
                       (typeinfo + 0x1A, 2, "typeinfo %d variables" % t)]
        for at, length in self.functions:
            fields += [(at + o, 4, "function@%#x+%#x" % (at, o)) for o in range(0, min(length, 24), 4)]
            fields += [(at + 0x14, 2, "function@%#x parameters" % at)]
        for at, length in self.variables:
            fields += [(at + o, 4, "variable@%#x+%#x" % (at, o)) for o in range(0, min(length, 20), 4)]
        for at in self.parameters:
            fields += [(at + o, 4, "parameter@%#x+%d" % (at, o)) for o in (0, 4, 8)]
        for at in self.defaults:
            fields += [(at, 4, "default@%#x" % at)]
        for s, label in ((TYPE_SEGMENT, "type entry"), (ARRAY_SEGMENT, "array description")):
            offset, length = self.segments[s]
            if offset < 0:
                continue
            for e in range(offset, offset + length - 1, 2):
                fields.append((e, 2, "%s word@%#x" % (label, e - offset)))
        return [f for f in fields if f[0] + f[1] <= len(self.data)]

    def boundaries(self):
        """Offsets where a record begins or ends."""
        cuts = {HEADER_SIZE, self.typeinfo_table, self.segment_directory,
                self.segment_directory + SEGMENTS * SEGMENT_ENTRY}
        for offset, length in self.segments:
            if offset >= 0:
                cuts.update((offset, offset + length))
        cuts.update(self.typeinfos)
        cuts.update(at for at, _ in self.functions + self.variables)
        cuts.update(self.parameters)
        return sorted(c for c in cuts if 0 < c < len(self.data))


def boundary_values(old, size, file_size):
    bits = 8 * size
    values = [0, -1, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000,
              old + 1, old - 1, file_size]
    mask = (1 << bits) - 1
    return sorted({v & mask for v in values})


def put(data, at, size, value):
    data[at:at + size] = (value & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


# A case is (kind, what, edits, cut): the source's bytes with each (offset, size, value) of
# edits written over them, then cut to `cut` bytes when it is not None. Cases are made as
# these descriptions and only the chosen ones as files.


def field_cases(image, label):
    m = Msft(bytes(image))
    for at, size, name in m.fields():
        old = int.from_bytes(image[at:at + size], "little")
        for value in boundary_values(old, size, len(image)):
            if value != old:
                yield "field", "%s: %s = %#x" % (label, name, value), [(at, size, value)], None


def family_cases(image, label):
    """The inconsistent combinations, each applied where the library gives a place."""
    m = Msft(bytes(image))
    data = bytes(image)
    # A parameter that claims a default while its function has no defaults.
    for at, length in m.functions:
        if i32(data, at + 0x10) & HAS_DEFAULTS:
            continue
        count = struct.unpack_from("<h", data, at + 0x14)[0]
        for p in range(max(count, 0)):
            flags_at = at + length - 12 * (count - p) + 8
            yield ("family", "%s: default claimed without defaults, function@%#x parameter %d" % (label, at, p),
                   [(flags_at, 4, i32(data, flags_at) | PARAMFLAG_FHASDEFAULT)], None)
    # Defaults and constants stored inline as a BSTR, IDispatch or IUnknown.
    places = list(m.defaults) + [at + 16 for at, _ in m.variables if u16(data, at + 12) == VAR_CONST]
    for at in places:
        for vt in (VT_BSTR, VT_DISPATCH, VT_UNKNOWN):
            yield ("family", "%s: inline value of type %d at %#x" % (label, vt, at),
                   [(at, 4, 0x80000000 | (vt << 26) | 0x1234)], None)
    # The type table: the array and by-reference bits on a composite VARTYPE, entries that
    # name themselves or each other, arrays of 0x7FFF dimensions.
    offset, length = m.segment(TYPE_SEGMENT)
    entries = [offset + 8 * e for e in range(length // 8)] if offset >= 0 else []
    composite = [e for e in entries if u16(data, e) in (VT_PTR, VT_SAFEARRAY, VT_CARRAY, VT_USERDEFINED)]
    for e in composite:
        for bit in (0x1000, 0x2000, 0x4000):
            yield ("family", "%s: type entry@%#x VARTYPE with %#x" % (label, e - offset, bit),
                   [(e, 2, u16(data, e) | bit)], None)
    pointers = [e for e in entries if u16(data, e) in (VT_PTR, VT_SAFEARRAY)]
    for e in pointers:
        yield ("family", "%s: type entry@%#x points at itself" % (label, e - offset),
               [(e + 4, 2, e - offset), (e + 6, 2, 0)], None)
    for a, b in zip(pointers, pointers[1:]):
        yield ("family", "%s: type entries@%#x and @%#x point at each other" % (label, a - offset, b - offset),
               [(a + 4, 2, b - offset), (a + 6, 2, 0), (b + 4, 2, a - offset), (b + 6, 2, 0)], None)
    array_offset, _ = m.segment(ARRAY_SEGMENT)
    for e in [e for e in entries if u16(data, e) == VT_CARRAY]:
        description = array_offset + struct.unpack_from("<h", data, e + 4)[0]
        for dims, allocated in ((0x7FFF, 0x7FFF), (0x7FFF, 1), (2, 1), (0, 0)):
            yield ("family", "%s: array@%#x with %#x dimensions, room for %#x" % (label, e - offset, dims, allocated),
                   [(description + 4, 2, dims), (description + 6, 2, allocated)], None)
    # A dual interface that counts a base and names none: the -1 is taken for its other
    # view's, whose base is the same.
    for t, typeinfo in enumerate(m.typeinfos):
        if i32(data, typeinfo) & 0xF in (3, 4) and u16(data, typeinfo + 0x4C) == 1 and i32(data, typeinfo + 0x30) & 0x40:
            yield "family", "%s: type %d counts a base and names none" % (label, t), [(typeinfo + 0x54, 4, -1)], None
    # A pointer turned into a C array, whose description then lies wherever its link says.
    for e in pointers[:4]:
        yield "family", "%s: type entry@%#x made a C array" % (label, e - offset), [(e, 2, VT_CARRAY)], None


def absent_segment_cases(image, label):
    """Each segment marked absent with a length: the loader reads some tables by their
    length alone, from wherever its last read ended. (The field cases give the absent
    segments of a source lengths too; these are every variant, for --families.)"""
    m = Msft(bytes(image))
    for s in range(SEGMENTS):
        entry = m.segment_directory + s * SEGMENT_ENTRY
        for length in (8, 0x10000, 0x7FFFFFFF):
            yield ("family", "%s: segment %d absent with length %#x" % (label, s, length),
                   [(entry, 4, -1), (entry + 4, 4, length)], None)


# GUIDs that nothing registers, for libraries and imports of the import cases.
def unregistered_guid(n):
    return struct.pack("<IHH8s", 0x7E55C0DE, 0x1000, 0x4000, bytes([0x80, 0, 0, 0, 0, 0, 0, n]))


class Imports:
    """The first import-file record of an MSFT image (its GUID, version and 11-character
    name, which the full paths below keep to), and the GUID-table entry of the type of
    that import that the first interface derives from."""

    def __init__(self, data):
        m = Msft(bytes(data))
        self.m = m
        guids = m.segment(5)[0]
        record = m.segment(2)[0]
        self.guid = guids + i32(data, record)
        self.version = record + 8
        self.name = record + 14
        self.name_length = u16(data, record + 12) >> 2
        self.library_guid = guids + i32(data, 0x08)
        self.base_guid = self.interface_guid = None
        impinfo = m.segment(1)[0]
        for typeinfo in m.typeinfos:
            link = i32(data, typeinfo + 0x54)
            if i32(data, typeinfo) & 0xF in (3, 4) and link >= 0 and link & 1:
                entry = impinfo + (link & ~3)
                if i32(data, entry) & 0x10000:
                    self.base_guid = guids + i32(data, entry + 8)
                    self.interface_guid = guids + i32(data, typeinfo + 0x2C)
                    break

    def edits(self, guid=None, name=None, version=None, library_guid=None, loop=False, data=None):
        edits = []
        if guid is not None:
            edits.append((self.guid, 16, int.from_bytes(guid, "little")))
        if name is not None:
            assert len(name) == self.name_length, name
            edits.append((self.name, len(name), int.from_bytes(name.encode(), "little")))
        if version is not None:
            edits.append((self.version, 4, version[0] | version[1] << 16))
        if library_guid is not None:
            edits.append((self.library_guid, 16, int.from_bytes(library_guid, "little")))
        if loop:  # the base of the interfaces becomes the first interface of the import
            edits.append((self.base_guid, 16, int.from_bytes(data[self.interface_guid:self.interface_guid + 16], "little")))
        return edits


def import_cases(image, label, side):
    """Imports that make the loader read a library by its bare name (which it would then
    register) or by a full path; `side` gets the libraries they name, by where they go."""
    data = bytes(image)
    imp = Imports(data)
    yield ("imports", "%s: stdole2.tlb imported under a GUID nothing registers" % label,
           imp.edits(guid=unregistered_guid(1)), None)
    side[("corpus", "widgets.tlb")] = made(data, imp.edits(library_guid=unregistered_guid(2)), None)
    yield ("imports", "%s: an unregistered library imported by its bare name, beside the file" % label,
           imp.edits(guid=unregistered_guid(2), name="widgets.tlb"), None)
    # A library that fails the check: a function that claims 1,001 parameters.
    at, _ = imp.m.functions[0]
    side[("imports", "pa.tlb")] = made(data, [(at + 0x14, 2, 1001)], None)
    yield ("imports", "%s: a library that claims 1,001 parameters imported by its full path" % label,
           imp.edits(guid=unregistered_guid(3), name="C:\\t\\pa.tlb"), None)
    yield ("imports", "%s: a missing library imported by its full path" % label,
           imp.edits(guid=unregistered_guid(4), name="C:\\t\\no.tlb"), None)
    # Two libraries whose first interfaces derive from each other: this one from lb's,
    # lb's from la's, la a copy of this one, also found as this one (same GUID and version).
    if imp.base_guid is not None:
        own = made(data, imp.edits(guid=unregistered_guid(5), name="C:\\t\\lb.tlb", loop=True, data=data), None)
        side[("imports", "la.tlb")] = own
        version = (u16(data, 0x18), u16(data, 0x1A))
        side[("imports", "lb.tlb")] = made(data, imp.edits(
            guid=data[imp.library_guid:imp.library_guid + 16], version=version, name="C:\\t\\la.tlb",
            library_guid=unregistered_guid(5), loop=True, data=data), None)
        yield ("imports", "%s: an interface that derives from itself across two libraries" % label,
               imp.edits(guid=unregistered_guid(5), name="C:\\t\\lb.tlb", loop=True, data=data), None)


def custom_cases(image, label):
    """Custom-data chains that loop, and custom-data offsets past the custom-data segment,
    of each place that has one (the library, a type, a function, a parameter, a variable)."""
    m = Msft(bytes(image))
    data = bytes(image)
    offset, length = m.segment(12)
    entries = [offset + 12 * e for e in range(length // 12)] if offset >= 0 else []
    for e in entries[:4]:
        yield ("custom", "%s: custom data@%#x whose next is itself" % (label, e - offset),
               [(e + 8, 4, e - offset)], None)
    for a, b in zip(entries[:4], entries[1:5]):
        yield ("custom", "%s: custom data@%#x and @%#x each the other's next" % (label, a - offset, b - offset),
               [(a + 8, 4, b - offset), (b + 8, 4, a - offset)], None)
    places = [(0x40, "the library")] + [(t + 0x48, "type %d" % n) for n, t in enumerate(m.typeinfos)]
    for at, length_ in m.functions:
        count = struct.unpack_from("<h", data, at + 0x14)[0]
        per = 16 if i32(data, at + 0x10) & HAS_DEFAULTS else 12
        optional = length_ - per * count
        if optional >= 52:
            places.append((at + 48, "function@%#x" % at))
        places += [(at + 52 + 4 * p, "function@%#x parameter %d" % (at, p))
                   for p in range(count) if optional >= 56 + 4 * p]
    places += [(at + 32, "variable@%#x" % at) for at, length_ in m.variables if length_ >= 36]
    for at, place in places:
        if i32(data, at) == -1:
            continue
        for value in (length, length + 12, length - 8, 0x7FFFFFF0):
            yield ("custom", "%s: custom data of %s at %#x" % (label, place, value), [(at, 4, value)], None)


def truncated_cases(image, label):
    for cut in Msft(bytes(image)).boundaries():
        yield "truncated", "%s: cut at %#x" % (label, cut), [], cut


class Pe:
    """The TYPELIB resource of a PE file: its directory entries and its data entry."""

    def __init__(self, data):
        self.data = data
        pe = i32(data, 0x3C)
        sections, optional = u16(data, pe + 6), u16(data, pe + 20)
        magic = u16(data, pe + 24)
        directories = pe + 24 + (96 if magic == 0x10B else 112)
        self.image_size = i32(data, pe + 24 + 56)
        resource_rva = i32(data, directories + 2 * 8)
        self.sections = []
        table = pe + 24 + optional
        for s in range(sections):
            at = table + 40 * s
            self.sections.append((i32(data, at + 12), i32(data, at + 8), i32(data, at + 20)))
        self.root = self.file_offset(resource_rva)
        self.directory_fields = []
        self.data_entry = None
        self._walk(self.root, 0)

    def file_offset(self, rva):
        for address, size, raw in self.sections:
            if address <= rva < address + size:
                return rva - address + raw
        raise ValueError("rva outside sections")

    def _name(self, entry):
        name = i32(self.data, entry)
        if name >= 0:
            return name
        at = self.root + (name & 0x7FFFFFFF)
        length = u16(self.data, at)
        return self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")

    def _walk(self, directory, level):
        named, ids = u16(self.data, directory + 12), u16(self.data, directory + 14)
        self.directory_fields += [(directory + 12, 2, "level %d named count" % level),
                                  (directory + 14, 2, "level %d id count" % level)]
        for n in range(named + ids):
            entry = directory + 16 + 8 * n
            name = self._name(entry)
            if level == 0 and name != "TYPELIB":
                continue
            if level == 1 and name != 1:
                continue
            target = i32(self.data, entry + 4)
            self.directory_fields += [(entry, 4, "level %d entry name" % level),
                                      (entry + 4, 4, "level %d entry offset" % level)]
            if target < 0:
                self._walk(self.root + (target & 0x7FFFFFFF), level + 1)
            elif self.data_entry is None:
                self.data_entry = self.root + target
            return

    def library(self):
        rva, size = i32(self.data, self.data_entry), i32(self.data, self.data_entry + 4)
        return self.file_offset(rva), size


def resource_cases(dll, label):
    pe = Pe(bytes(dll))
    start, size = pe.library()
    image = bytes(dll[start:start + size])

    # Inside the resource: edits moved to where the image lies, a cut made by its size.
    def embedded(cases):
        for kind, what, edits, cut in cases:
            moved = [(start + at, n, value) for at, n, value in edits]
            if cut is not None:
                moved.append((pe.data_entry + 4, 4, cut))
            yield "resource", "in the resource, " + what, moved, None

    yield from embedded(field_cases(image, label))
    yield from embedded(family_cases(image, label))
    yield from embedded(truncated_cases(image, label))
    entry_fields = [(pe.data_entry, 4, "data entry address"), (pe.data_entry + 4, 4, "data entry size")]
    for at, field_size, name in pe.directory_fields + entry_fields:
        old = int.from_bytes(dll[at:at + field_size], "little")
        values = set(boundary_values(old, field_size, len(dll)))
        if name.startswith("data entry"):
            values.update({pe.image_size, pe.image_size - 4, pe.image_size + 0x10000, 0x7FFF0000})
        for value in sorted(values):
            if value != old:
                yield "resource", "%s: %s = %#x" % (label, name, value), [(at, field_size, value)], None


def odd_cases(tlb):
    yield "odd", "an empty file", [], 0
    yield "odd", "a header that claims 2^31 type infos", [(0x20, 4, 0x80000000)], None
    yield "odd", "a header that claims 2^31 - 1 type infos", [(0x20, 4, 0x7FFFFFFF)], None


# Files of 4 GB and more, the library at their start: the loader takes only the low 32 bits
# of the size. Written sparse.
SIZES = {"a file of 4 GB": 1 << 32, "a file of 4 GB and the library's size": (1 << 32) + 1,
         "a file of 4 GB and 8 bytes": (1 << 32) + 8}


def size_cases(tlb):
    for what, size in SIZES.items():
        yield "odd", what, [], None


def made(source, edits, cut):
    data = bytearray(source)
    for at, size, value in edits:
        put(data, at, size, value)
    return data if cut is None else data[:cut]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tlb", required=True, type=pathlib.Path)
    parser.add_argument("--dll", required=True, type=pathlib.Path)
    parser.add_argument("--seed", type=int, default=9)
    parser.add_argument("--count", type=int, default=20000)
    parser.add_argument("--families", action="store_true")
    parser.add_argument("--custom", type=pathlib.Path)
    parser.add_argument("--imports", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    args = parser.parse_args()
    tlb, dll = args.tlb.read_bytes(), args.dll.read_bytes()
    tlb_name, dll_name = args.tlb.name, args.dll.name
    custom = args.custom.read_bytes() if args.custom else None
    side = {}
    extra = [(c, tlb, ".tlb") for c in import_cases(tlb, tlb_name, side)]
    if custom:
        extra += [(c, custom, ".tlb") for c in custom_cases(custom, args.custom.name)]
    sizes = [(c, tlb, ".tlb") for c in size_cases(tlb)]

    family_words = ("default claimed", "inline value", "points at", "VARTYPE with", "dimensions",
                    "made a C array", "names none")
    if args.families:
        chosen = [(c, tlb, ".tlb") for c in family_cases(tlb, tlb_name)] + extra + sizes
        chosen += [(c, tlb, ".tlb") for c in absent_segment_cases(tlb, tlb_name)]
        if custom:
            chosen += [(c, custom, ".tlb") for c in absent_segment_cases(custom, args.custom.name)]
        chosen += [(c, dll, ".dll") for c in resource_cases(dll, dll_name)
                   if (c[1].startswith("in the resource, ") and any(f in c[1] for f in family_words))
                   or "data entry address" in c[1] or ": level " in c[1]]
    else:
        pool = [(c, tlb, ".tlb") for g in (field_cases, family_cases, truncated_cases) for c in g(tlb, tlb_name)]
        pool += [(c, dll, ".dll") for c in resource_cases(dll, dll_name)]
        if custom:
            pool += [(c, custom, ".tlb") for g in (field_cases, truncated_cases) for c in g(custom, args.custom.name)]
        rng = random.Random(args.seed)
        odd = [(c, tlb, ".tlb") for c in odd_cases(tlb)] + extra + sizes
        wanted = max(args.count - len(odd) - 6, 0)  # the folder, the text and the resource numbers
        chosen = odd + (rng.sample(pool, wanted) if len(pool) > wanted else pool)

    args.out.mkdir(parents=True, exist_ok=True)
    lines = []
    for n, ((kind, what, edits, cut), source, suffix) in enumerate(chosen):
        path = args.out / ("%05d%s" % (n, suffix))
        path.write_bytes(made(source, edits, cut))
        if what in SIZES:
            with path.open("r+b") as f:
                f.truncate(SIZES[what] if SIZES[what] != (1 << 32) + 1 else (1 << 32) + len(source))
        lines.append("%s\t%s\t%s" % (path.name, kind, what))
    for (where, name), data in side.items():
        folder = args.out if where == "corpus" else args.imports
        if folder:
            folder.mkdir(parents=True, exist_ok=True)
            (folder / name).write_bytes(data)
    if not args.families:
        text = args.out / "notes.tlb"
        text.write_bytes(b"This is no type library.\r\n" * 40)
        lines.append("%s\todd\ta text file" % text.name)
        folder = args.out / "a-folder.tlb"
        folder.mkdir(exist_ok=True)
        lines.append("%s\todd\ta folder" % folder.name)
        good = args.out / "good.dll"
        good.write_bytes(dll)
        lines += ["good.dll\\%d\tresource\tresource number %d, which names nothing" % (r, r)
                  for r in (0, 2, 3, 99999)]
    (args.out / "corpus.tsv").write_text("\n".join(lines) + "\n")
    print("%d cases in %s" % (len(lines), args.out))


if __name__ == "__main__":
    main()
