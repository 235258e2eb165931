#include "sketchserver/openStore.h"

#include <cstdio>
#include <filesystem>

#include "sketchserver/sqlite/DatabaseFile.h"
#include "sketchserver/sqlite/SqliteSketchStore.h"

namespace sketchserver {

std::unique_ptr<SketchStore> openStore(const std::string& database) {
    std::filesystem::path file = database;
    try {
        if (file.empty()) file = DatabaseFile::defaultPath();
        DatabaseFile::prepare(file, database.empty());
        return std::make_unique<SqliteSketchStore>(file);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tenlines-server: cannot open database %s: %s\n", file.c_str(), error.what());
        return nullptr;
    }
}

}  // namespace sketchserver
