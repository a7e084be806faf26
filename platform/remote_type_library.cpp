/*
 * Serves type libraries that are read on the other side of a channel. Opening a library fetches
 * all it says about itself in one round trip, and a search fetches its hits with all their details
 * in another, so the remaining calls are answered from memory. TypeLibraryServer does the real
 * reading and RemoteTypeLibReader asks it. An answer starts with a flag: true and the content, or
 * false and the reason. The put and get functions work in pairs and must handle the same fields in
 * the same order and widths.
 */
#include "platform/remote_type_library.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/wire.h"

namespace tessaline::platform {

// What an opened library answers about itself; kept and shared, so only read.
struct LibraryState {
    Text requested;  // the path it was opened by: searches name the library by it
    std::optional<std::string> refusal;  // the other side's failed answer: why it holds none
    Fallible<Text> file_path = Text();
    Fallible<std::vector<CoClassEntry>> coclasses = std::vector<CoClassEntry>();
    Fallible<std::vector<InterfaceEntry>> interfaces = std::vector<InterfaceEntry>();
    Fallible<LibraryVersion> version = LibraryVersion();
    Fallible<std::vector<ConstantEntry>> groups = std::vector<ConstantEntry>();
    Fallible<Text> help;
};

namespace {

// The number opens every request and both sides must agree on it, so a changed value breaks an
// exchange with a side built before the change.
enum class Request : std::uint8_t { open_file = 1, load_file = 2, search = 3 };

// A read that may fail on the other side travels as a flag and, when it held, its value.
template <typename T, typename Read, typename Put>
void put_fallible(Writer& out, Read&& read, Put&& put) {
    // The read finishes before anything is written, so a failed one leaves just a false flag and
    // no half-written value. Failures other than ComponentFailure pass on to the caller.
    std::optional<T> value;
    try {
        value = read();
    } catch (const ComponentFailure&) {
    }
    out.flag(value.has_value());
    if (value) put(*value);
}

// Counterpart of put_fallible: get runs only after a true flag, since nothing follows a false one,
// and a failed read must not shift the fields behind it.
template <typename Get>
auto get_fallible(Reader& in, Get&& get) -> Fallible<decltype(get())> {
    if (!in.flag()) return Fallible<decltype(get())>::failed();
    return get();
}

// A failed answer brings why, in the other side's words.
void put_failure(Writer& out, const ComponentFailure& failure) {
    // This false stands where a good answer has its leading true, so nothing may be written to out
    // before it.
    out.flag(false);
    out.text(from_utf8(failure.what()));
}

std::string reason_answered(Reader& in) {
    const Text why = in.text();
    in.end();
    return to_utf8(why);
}

[[noreturn]] void fail_as_answered(Reader& in) { throw ComponentFailure(reason_answered(in)); }

// The parameter count goes ahead of the parameters, as get_params needs it to know where the list
// ends and the next field of the detail begins.
void put_params(Writer& out, const ParamSet& set) {
    out.value(set.optional_count);
    out.value(static_cast<std::uint32_t>(set.parameters.size()));
    for (const auto& p : set.parameters) {
        out.text(p.name);
        out.value(p.optional_flag);
        out.value(p.has_default);
        out.variant(p.default_value);
        out.type(p.value_type);
    }
}

ParamSet get_params(Reader& in) {
    ParamSet set;
    set.optional_count = in.value<std::int16_t>();
    const auto n = in.count(8);
    for (std::size_t i = 0; i < n; ++i) {
        ParamDetail p;
        p.name = in.text();
        p.optional_flag = in.value<std::int16_t>();
        p.has_default = in.value<std::int16_t>();
        p.default_value = in.variant();
        p.value_type = in.type();
        set.parameters.push_back(std::move(p));
    }
    return set;
}

// Four parts carry a flag of their own, so a member without a readable help text still brings its
// parameters and type. The form is that of put_fallible, written from results already held, which
// lets get_detail read it with get_fallible. The help file and context have no flag.
void put_detail(Writer& out, const MemberDetail& d) {
    out.flag(d.parameters.ok());
    if (d.parameters.ok()) put_params(out, d.parameters.get());
    out.flag(d.value_type.ok());
    if (d.value_type.ok()) out.type(d.value_type.get());
    out.flag(d.constant_value.ok());
    if (d.constant_value.ok()) out.variant(d.constant_value.get());
    out.flag(d.help_text.ok());
    if (d.help_text.ok()) out.text(d.help_text.get());
    out.text(d.help_file);
    out.value(d.help_context);
}

MemberDetail get_detail(Reader& in) {
    MemberDetail d;
    // These statements consume the stream as they run, so their order is part of the format and
    // must follow put_detail.
    d.parameters = get_fallible(in, [&] { return get_params(in); });
    d.value_type = get_fallible(in, [&] { return in.type(); });
    d.constant_value = get_fallible(in, [&] { return in.variant(); });
    d.help_text = get_fallible(in, [&] { return in.text(); });
    d.help_file = in.text();
    d.help_context = in.value<std::uint32_t>();
    return d;
}

// Coclasses and interfaces: a name and a GUID each.
template <typename Entry>
void put_typed(Writer& out, const std::vector<Entry>& entries) {
    out.value(static_cast<std::uint32_t>(entries.size()));
    for (const auto& e : entries) {
        out.text(e.name);
        out.text(e.guid_text);
    }
}

template <typename Entry>
std::vector<Entry> get_typed(Reader& in) {
    std::vector<Entry> entries(in.count(8));
    for (auto& e : entries) {
        e.name = in.text();
        e.guid_text = in.text();
    }
    return entries;
}

// Each of the six reads may fail alone without failing the open: the failure travels as a false
// flag and is met only when that item is asked for. A new item needs its place here and the same
// place in get_library.
void put_library(Writer& out, TypeLibrary& library) {
    put_fallible<Text>(out, [&] { return library.file_path(); }, [&](const Text& t) { out.text(t); });
    put_fallible<std::vector<CoClassEntry>>(
        out, [&] { return library.coclass_entries(); }, [&](const auto& e) { put_typed(out, e); });
    put_fallible<std::vector<InterfaceEntry>>(
        out, [&] { return library.interface_entries(); }, [&](const auto& e) { put_typed(out, e); });
    put_fallible<LibraryVersion>(
        out, [&] { return library.version(); }, [&](const LibraryVersion& v) {
            out.value(v.major);
            out.value(v.minor);
        });
    put_fallible<std::vector<ConstantEntry>>(
        out, [&] { return library.constant_groups(); },
        [&](const std::vector<ConstantEntry>& groups) {
            out.value(static_cast<std::uint32_t>(groups.size()));
            for (const auto& g : groups) {
                out.text(g.name);
                out.value(g.group_attribute);
            }
        });
    // Only the help text for 0 is fetched, which is why the remote help_text ignores its argument.
    put_fallible<Text>(out, [&] { return library.help_text(0); }, [&](const Text& t) { out.text(t); });
}

LibraryState get_library(Reader& in, const Text& requested) {
    LibraryState state;
    // The path as asked for is kept beside file_path, which is the library's own answer and may be
    // spelled differently; the server finds its open libraries by the former.
    state.requested = requested;
    state.file_path = get_fallible(in, [&] { return in.text(); });
    state.coclasses = get_fallible(in, [&] { return get_typed<CoClassEntry>(in); });
    state.interfaces = get_fallible(in, [&] { return get_typed<InterfaceEntry>(in); });
    state.version = get_fallible(in, [&] {
        LibraryVersion v;
        v.major = in.value<std::uint16_t>();
        v.minor = in.value<std::uint16_t>();
        return v;
    });
    state.groups = get_fallible(in, [&] {
        std::vector<ConstantEntry> groups(in.count(8));
        for (auto& g : groups) {
            g.name = in.text();
            g.group_attribute = in.value<std::int32_t>();
        }
        return groups;
    });
    state.help = get_fallible(in, [&] { return in.text(); });
    return state;
}

// The two vectors run in parallel: details[i] belongs to hits[i]. When the hits failed, details
// stays empty.
struct RemoteSearch {
    SearchKind kind = search_members;
    Fallible<std::vector<MemberHit>> hits;
    std::vector<Fallible<MemberDetail>> details;  // one a hit
    std::size_t cursor = 0;  // where the next member_detail starts looking
};

// The library seen by callers on the asking side. Its state is shared with the reader's stores and
// const, while filters and searches belong to this object alone. It holds the reader by reference,
// so the reader must outlive it. With no state the plain getters answer empty values, but
// help_text and make_search throw.
class RemoteTypeLibrary final : public TypeLibrary {
public:
    RemoteTypeLibrary(RemoteTypeLibReader& reader, std::shared_ptr<const LibraryState> state)
        : reader_(reader), state_(std::move(state)) {}

    Text file_path() override { return state_ ? state_->file_path.get() : Text(); }

    void set_file_path(const Text& path) override {
        // The open comes first: if it throws, the former state and its searches remain usable.
        // After it succeeds the old searches are dropped, as they describe the former file.
        state_ = reader_.open(path, true);
        searches_.clear();
    }

    std::vector<CoClassEntry> coclass_entries() override {
        return state_ ? state_->coclasses.get() : std::vector<CoClassEntry>();
    }

    std::vector<InterfaceEntry> interface_entries() override {
        return state_ ? state_->interfaces.get() : std::vector<InterfaceEntry>();
    }

    LibraryVersion version() override { return state_ ? state_->version.get() : LibraryVersion(); }

    std::vector<ConstantEntry> constant_groups() override {
        return state_ ? state_->groups.get() : std::vector<ConstantEntry>();
    }

    Text help_text(std::int32_t) override {
        if (!state_) throw ComponentFailure("no library");
        return state_->help.get();
    }

    // Filters are only noted here and sent with the next make_search, so a change costs no round
    // trip and does not touch searches already made. The two numbers are ignored; the server
    // passes its own.
    void set_type_filter(TypeFlags type_flags, std::int32_t, std::int32_t) override {
        type_filter_ = type_flags;
    }

    void set_member_filter(FuncFlags function_flags, VarFlags variable_flags) override {
        function_filter_ = function_flags;
        variable_filter_ = variable_flags;
    }

    // Sends the filters, type name and kind in one request and stores the whole result, so
    // find_members and member_detail need no further round trip. The fields must go out in the
    // order in which the server's answer function reads them.
    SearchHandle make_search(const Text& type_name, SearchKind kind) override {
        if (!state_) throw ComponentFailure("no library");
        Writer out;
        out.value(Request::search);
        out.text(state_->requested);
        out.value(type_filter_);
        out.value(function_filter_);
        out.value(variable_filter_);
        out.text(type_name);
        out.value(kind);
        const std::string answer = reader_.ask(state_->requested, out.take());
        Reader in(answer);
        // This flag tells whether the search could be made at all. A second one, read by
        // get_fallible below, tells whether its members could be listed; that failure is stored
        // with the search instead of being thrown here.
        if (!in.flag()) fail_as_answered(in);
        RemoteSearch search;
        search.kind = kind;
        search.hits = get_fallible(in, [&] {
            std::vector<MemberHit> hits(in.count(12));
            for (auto& hit : hits) {
                hit.name = in.text();
                hit.member_id = in.value<std::int32_t>();
                hit.invoke_kind = in.value<InvokeKind>();
            }
            return hits;
        });
        // put_search writes details only after a successful list, one for each hit, so with failed
        // hits there is nothing to read.
        if (search.hits.ok())
            for (std::size_t i = 0; i < search.hits.get().size(); ++i)
                search.details.push_back(get_fallible(in, [&] { return get_detail(in); }));
        in.end();
        // Stored only once the whole answer has been read, so a broken answer leaves no search
        // behind.
        searches_.push_back(std::move(search));
        // The handle is the index in searches_, with an extra bit for constants: a second search
        // gets 1, or 1 with constants_search_bit set if it looks for constants.
        const auto handle = static_cast<SearchHandle>(searches_.size() - 1);
        return kind == search_constants ? handle | constants_search_bit : handle;
    }

    // The second argument has no effect, as the server has already listed the hits with -1.
    std::vector<MemberHit> find_members(SearchHandle handle, std::int32_t) override {
        return search_of(handle).hits.get();
    }

    // As the other side's member_detail was asked, hit by hit in order: the next hit is
    // looked at first.
    MemberDetail member_detail(SearchHandle handle, InvokeKind invoke_kind,
                               std::int32_t member_id, std::int32_t) override {
        // Several hits may share a member id and invoke kind, so the search goes round the list
        // from the cursor. If hits 0 and 1 are such a pair, the first call gives detail 0 and
        // moves the cursor to 1, and the second gives detail 1. With no hits the loop body, and so
        // the division by their number, is not reached.
        RemoteSearch& search = search_of(handle);
        const auto& hits = search.hits.get();
        for (std::size_t n = 0; n < hits.size(); ++n) {
            const std::size_t i = (search.cursor + n) % hits.size();
            if (hits[i].member_id == member_id && hits[i].invoke_kind == invoke_kind) {
                // Moved before the detail is taken, so a hit whose detail failed is passed over by
                // the next call. It may equal the number of hits; the remainder above brings it
                // back to 0.
                search.cursor = i + 1;
                return search.details[i].get();
            }
        }
        throw ComponentFailure("the search holds no such member");
    }

private:
    RemoteSearch& search_of(SearchHandle handle) {
        // The bit is removed to get the index, then compared with the search's kind, so a
        // constants handle that lost its bit is refused. The range tests come first because the
        // last one reads searches_[index].
        const auto index = static_cast<std::size_t>(handle & ~constants_search_bit);
        if (handle < 0 || index >= searches_.size() ||
            ((handle & constants_search_bit) != 0) != (searches_[index].kind == search_constants))
            throw ComponentFailure("no such search");
        return searches_[index];
    }

    RemoteTypeLibReader& reader_;
    std::shared_ptr<const LibraryState> state_;  // null for a library that holds no file
    TypeFlags type_filter_{};
    FuncFlags function_filter_{};
    VarFlags variable_filter_{};
    std::vector<RemoteSearch> searches_;
};

// Writes one of three forms: false and a reason if the search cannot be made, true and false if
// its members cannot be listed, or two trues, the hits and then their details. make_search on the
// asking side tells them apart by these flags.
void put_search(Writer& out, TypeLibrary& library, const Text& type_name, SearchKind kind) {
    SearchHandle handle = 0;
    try {
        handle = library.make_search(type_name, kind);
    } catch (const ComponentFailure& failure) {
        put_failure(out, failure);
        return;
    }
    out.flag(true);
    std::vector<MemberHit> hits;
    try {
        hits = library.find_members(handle, -1);
    } catch (const ComponentFailure&) {
        out.flag(false);
        return;
    }
    out.flag(true);
    out.value(static_cast<std::uint32_t>(hits.size()));
    for (const auto& hit : hits) {
        out.text(hit.name);
        out.value(hit.member_id);
        out.value(hit.invoke_kind);
    }
    // Details follow in hit order after the complete list, as the reader must know the number of
    // hits before it can read them. One that fails costs only its own place.
    for (const auto& hit : hits)
        put_fallible<MemberDetail>(
            out, [&] { return library.member_detail(handle, hit.invoke_kind, hit.member_id, 0); },
            [&](const MemberDetail& d) { put_detail(out, d); });
}

}  // namespace

std::unique_ptr<TypeLibrary> RemoteTypeLibReader::library_from_file(const Text& path) {
    return std::make_unique<RemoteTypeLibrary>(*this, open(path, false));
}

// Starts without state and asks nothing of the other side until set_file_path is called.
std::unique_ptr<TypeLibrary> RemoteTypeLibReader::new_library() {
    return std::make_unique<RemoteTypeLibrary>(*this, nullptr);
}

// Opening and loading are separate requests, so their answers are kept in separate stores. A
// refusal is returned from the function as a state, because a thrown one would leave the store
// nothing to keep; it becomes an exception only at the end.
std::shared_ptr<const LibraryState> RemoteTypeLibReader::open(const Text& path, bool as_loaded) {
    // A library refused for the session fails at once, kept or not.
    refuse_if_failed_twice(path);
    // A failed answer is kept as the component keeps it, while the file is unchanged; a
    // round trip that found no answer passes on and keeps nothing.
    auto state = (as_loaded ? loaded_ : opened_).open(path, [&](const Text&) {
        Writer out;
        out.value(as_loaded ? Request::load_file : Request::open_file);
        out.text(path);
        const std::string answer = ask(path, out.take());
        Reader in(answer);
        if (!in.flag()) {
            LibraryState refused;
            refused.refusal = reason_answered(in);
            return refused;
        }
        LibraryState opened = get_library(in, path);
        in.end();
        return opened;
    });
    // Reached for fresh and kept states alike, so no library is built on a refused one.
    if (state->refusal) throw ComponentFailure(*state->refusal);
    return state;
}

// Counts, for each path, the round trips in a row that failed. After two, further requests for
// that path fail without using the channel. Opens and searches share the count, since both pass
// the requested path.
std::string RemoteTypeLibReader::ask(const Text& path, const std::string& request) {
    refuse_if_failed_twice(path);
    try {
        std::string answer = channel_.round_trip(request);
        // Any answer clears the record, even one that reports a failure, because the channel
        // worked. A failure, an answer and another failure therefore leave a count of 1.
        unanswered_.erase(path);
        return answer;
    } catch (const ComponentFailure& failure) {
        auto& record = unanswered_[path];
        ++record.times;
        record.why = failure.what();
        throw;
    }
}

void RemoteTypeLibReader::refuse_if_failed_twice(const Text& path) const {
    const auto found = unanswered_.find(path);
    if (found != unanswered_.end() && found->second.times >= 2)
        throw ComponentFailure("not tried again in this session, after two failures (the last: " +
                               found->second.why + ")");
}

// The list runs from the newest to the oldest opening, with one entry a path. With a, b, c, d
// held, keeping e gives e, a, b, c. A use through opened does not move an entry forward.
void TypeLibraryServer::keep(Text path, std::unique_ptr<TypeLibrary> library) {
    constexpr std::size_t kept = 4;  // an inspection uses one or two; tests a few more
    std::erase_if(opened_, [&](const Opened& o) { return o.path == path; });
    opened_.insert(opened_.begin(), Opened{std::move(path), std::move(library)});
    if (opened_.size() > kept) opened_.pop_back();
}

// A search may name a library that has since been dropped from the list; it is then opened again
// by its path. The reference holds only until a later request replaces or drops the entry.
TypeLibrary& TypeLibraryServer::opened(const Text& path) {
    for (auto& o : opened_)
        if (o.path == path) return *o.library;
    keep(path, reader_.library_from_file(path));
    return *opened_.front().library;
}

// Turns one request into one answer. A ComponentFailure at any point, also from reading the
// request, becomes a failed answer, while other exceptions leave the function.
std::string TypeLibraryServer::answer(const std::string& request) {
    Writer out;
    try {
        Reader in(request);
        const auto kind = in.value<Request>();
        const Text path = in.text();
        switch (kind) {
            case Request::open_file:
            case Request::load_file: {
                in.end();
                // Opened afresh, as in the programs' own process: a library held from
                // before would keep the loader's copy of a file that may have changed since.
                std::erase_if(opened_, [&](const Opened& o) { return o.path == path; });
                std::unique_ptr<TypeLibrary> library;
                if (kind == Request::open_file) {
                    library = reader_.library_from_file(path);
                } else {
                    library = reader_.new_library();
                    library->set_file_path(path);
                }
                out.flag(true);
                put_library(out, *library);
                // Kept only after the answer is written. If opening fails, no entry remains for
                // the path, as the former one was erased above.
                keep(path, std::move(library));
                break;
            }
            case Request::search: {
                const auto types = in.value<TypeFlags>();
                const auto functions = in.value<FuncFlags>();
                const auto variables = in.value<VarFlags>();
                const Text type_name = in.text();
                const auto search_kind = in.value<SearchKind>();
                in.end();
                // The library is shared by all searches for its path, so the filters sent with
                // this one are set before it is made.
                TypeLibrary& library = opened(path);
                // A filter that cannot be set leaves the search unfiltered, as a skipped
                // step of the inspection would.
                try {
                    library.set_type_filter(types, 0, -1);
                } catch (const ComponentFailure&) {
                }
                try {
                    library.set_member_filter(functions, variables);
                } catch (const ComponentFailure&) {
                }
                put_search(out, library, type_name, search_kind);
                break;
            }
            default: throw ComponentFailure("no such request");
        }
    } catch (const ComponentFailure& failure) {
        // A fresh writer, because out may already hold a true flag and part of an answer that the
        // other side would read as success.
        Writer failed;
        put_failure(failed, failure);
        return failed.take();
    }
    return out.take();
}

}  // namespace tessaline::platform
