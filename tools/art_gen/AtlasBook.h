// Every atlas of the game's resource groups, by name, with the folder it ships in.
// Which group loads an atlas is fixed by the game; which picture goes into which
// atlas is chosen by the drawing sections so that each picture is loaded whenever a
// screen asks for it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Atlas.h"

namespace art {

class AtlasBook {
public:
    AtlasBook();

    Atlas& operator[](const std::string& name);
    std::vector<const Atlas*> all() const;
    // Writes every atlas; returns an error text, empty on success.
    std::string write(const std::filesystem::path& bundle) const;

private:
    std::map<std::string, std::unique_ptr<Atlas>> _atlases;
    std::vector<std::string> _order;
};

}  // namespace art
