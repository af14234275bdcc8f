#pragma once
#include <string>
#include <vector>

// One screen of the main catalogue: its number and the entry letters of its eligible entries.
struct IAS_Grouping {
    int ScreenID = 0;
    std::vector<std::string> SlotIDs;
};
