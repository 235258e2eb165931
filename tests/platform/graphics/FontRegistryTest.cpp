// Registering a bundle's fonts: each listed file is added to fontconfig and
// known by its name with the family, weight and style read from the file;
// what cannot be registered is told, one line each.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/FontRegistry.h"
#include "support/ToolkitEnvironment.h"

namespace {

namespace fs = std::filesystem;

class FontRegistryTest : public test::ToolkitTest {};

TEST_F(FontRegistryTest, RegistersTheFacesOfTheListAndTellsWhatItCannot) {
    test::ScratchDirectory folder;
    fs::copy_file(fs::path(TENLINES_RESOURCES) / "fonts" / "NunitoSans-Bold.ttf", folder.path() / "Heavy.ttf");
    fs::copy_file(fs::path(TENLINES_RESOURCES) / "fonts" / "AmaticSC-Bold.ttf", folder.path() / "Hand.ttf");
    folder.write("Broken.ttf", "not a font at all");
    folder.write("fonts.list",
                 "# test faces\n"
                 "Registry Heavy = Heavy.ttf\n"
                 "Registry Broken = Broken.ttf\n"
                 "Registry Missing = Missing.ttf\n"
                 "no equals sign\n"
                 "  Registry Hand  =  Hand.ttf  \n");
    auto& registry = ui::FontRegistry::shared();

    const auto problems = registry.registerFontsIn(folder.path());

    EXPECT_EQ(problems, (std::vector<std::string>{
                            "cannot load font file " + (folder.path() / "Broken.ttf").string(),
                            "cannot load font file " + (folder.path() / "Missing.ttf").string(),
                            "bad line in " + (folder.path() / "fonts.list").string() + ": no equals sign"}));
    EXPECT_TRUE(registry.contains("Registry Heavy"));
    EXPECT_TRUE(registry.contains("Registry Hand"));
    EXPECT_FALSE(registry.contains("Registry Broken"));
    EXPECT_FALSE(registry.contains("Registry Missing"));
    // Family, weight and style as the files give them.
    EXPECT_EQ(registry.descriptionFor("Registry Heavy", 12), "Nunito Sans Bold 12px");
    EXPECT_EQ(registry.descriptionFor("Registry Hand", 30), "Amatic SC Bold 30px");
}

TEST_F(FontRegistryTest, AFolderWithoutAListIsOneProblem) {
    test::ScratchDirectory folder;
    EXPECT_EQ(ui::FontRegistry::shared().registerFontsIn(folder.path()),
              std::vector<std::string>{"cannot read font list " + (folder.path() / "fonts.list").string()});
}

}  // namespace
