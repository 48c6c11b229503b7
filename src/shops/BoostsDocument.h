#pragma once
// The player's boost progress, stored in the preference "BoostsSave" as compact JSON with type
// tags: a root {"$type":"BoostItem[], Cubewell","$values":[...]} holding one object per catalogue
// position, in catalogue order, each {"$type":"<class>, Cubewell", ...its stored members}:
// "count" and "isSelected" for a consumable, "currentLevel" for a levelled boost, "uniqName"
// for every item. "$type" comes first in every object; the reader matches the other members by
// name. This format is a contract with players' stored data: never rename or drop a member.
//
// Merging into a working copy goes by position: stored entry i overlays working item i through
// CopyOnlySerialized, so a stored item of another class than the working item leaves it at its
// asset values, and working items past the stored list keep theirs. A stored document can be
// damaged or hand-edited, and nothing in it may cost the player progress or crash the game:
// - text that is not a document: nothing is merged (the asset values stand), one warning;
// - an entry with no or an unknown type tag, or a member of the wrong type or out of range:
//   that entry, or that member, keeps the working value, and the rest is merged;
// - an entry whose name differs from the working item at its position (a reordered or edited
//   catalogue): it is merged into the catalogue's boost of that name, if any, never renaming a
//   working item (two items of one name would hide the second from every lookup); an entry
//   whose name the catalogue lacks, or one past the catalogue's end with no known name, is
//   ignored;
// - a level above the boost's highest is read as the highest; a level below the level the
//   catalogue gives every player is read as that level.
// Every such mend is listed in one warning that also quotes the stored text.

#include <string>
#include <string_view>
#include <vector>

#include "shops/BoostItem.h"

namespace game {

class BoostsDocument {
  public:
    // The module qualifier after the class name in every type tag.
    static constexpr std::string_view kModule = "Cubewell";

    // The compact document of `items`, in their order.
    static std::string Write(const BoostItemList& items);
    // Merges the document `text` into `working` (see above); what had to be mended is appended
    // to `problems`. False when the text is no document at all (then nothing is merged).
    static bool Merge(BoostItemList& working, std::string_view text,
                      std::vector<std::string>& problems);
    // The items of the document `text` as stored, each of the class its type tag names, with
    // the class defaults for members that cannot be read; null for an entry whose tag names no
    // boost class. Empty when the text is no document.
    static BoostItemList Read(std::string_view text, std::vector<std::string>& problems);

    // The stored list under "BoostsSave" (empty when missing or unreadable; problems logged).
    static BoostItemList LoadBoosts();
    // Writes `items` as "BoostsSave", replacing the previous document.
    static bool SaveBoosts(const BoostItemList& items);
    // Merges "BoostsSave" into `working` when it exists, logging one warning for whatever had
    // to be mended. Returns whether the preference exists.
    static bool LoadInto(BoostItemList& working);

    // The first item of `items` named `name` exactly (case-sensitive), skipping absent entries;
    // null when none.
    static BoostItem* GetBoostItemByName(const BoostItemList& items, std::string_view name);
    // The same, of class T: null when absent or of another class.
    template <typename T>
    static T* Get(const BoostItemList& items, std::string_view name) {
        return dynamic_cast<T*>(GetBoostItemByName(items, name));
    }
};

}  // namespace game
