// What an edit of the design tells the editor: whether the design changed, what must be shown
// again, and what to log. Every model operation behind a handler of the form returns one, so a
// handler is always the same few lines: call the model, log Message, refresh what it names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {

struct EditOutcome {
    // The design is not what it was (for the modified mark and undo). A refusal leaves it false.
    bool Changed = false;
    // Every control must follow the design again: weight, armour, chassis values, all lists.
    bool RefreshAll = false;
    // Otherwise only these location lists need their lines again (in this order); empty when
    // nothing is to be shown again.
    std::vector<int32_t> Locations;
    // The log line; empty when there is nothing to say.
    std::string Message;

    // Nothing happened and nothing is to be said.
    static EditOutcome None() { return {}; }
    // A refusal: the design is unchanged, the message says why.
    static EditOutcome Refused(std::string message) {
        EditOutcome o;
        o.Message = std::move(message);
        return o;
    }
    // The design changed in a way that reaches beyond a list (weight, flags, counts).
    static EditOutcome ChangedAll() {
        EditOutcome o;
        o.Changed = true;
        o.RefreshAll = true;
        return o;
    }
    // Only the named lists are shown again; changed says whether the design itself changed.
    static EditOutcome Lists(bool changed, std::initializer_list<int32_t> locations) {
        EditOutcome o;
        o.Changed = changed;
        for (int32_t location : locations) {
            if (location >= 0) o.Locations.push_back(location);
        }
        return o;
    }
    // Whether the form has anything to show again.
    bool NeedsRefresh() const { return RefreshAll || !Locations.empty(); }
};

} // namespace kestrel
