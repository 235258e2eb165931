#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/Artist.h"
#include "model/Invite.h"
#include "model/Sketch.h"
#include "platform/graphics/Image.h"
#include "support/ScratchDirectory.h"
#include "support/TestHttpServer.h"
#include "support/ToolkitEnvironment.h"

namespace {

std::string pngOf(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xff3366ccu);
    return ui::Image(width, height, 1, true, std::move(pixels)).pngData();
}

std::string hostilePgm() { return "P5\n3 16\n1400\n" + std::string(96, '\0'); }

// The three records with a picture, seen through their address and picture
// fields, so every case runs against each loader.
struct PictureRecord {
    const char* name;
    std::function<std::shared_ptr<void>(const std::string& address)> make;
    std::function<void(void*)> load;
    std::function<std::shared_ptr<const ui::Image>(void*)> picture;
    std::function<void(void*, std::shared_ptr<const ui::Image>)> setPicture;
};

template <class Record, std::string Record::*address, PictureField Record::*field, void (Record::*loader)()>
PictureRecord pictureRecord(const char* name) {
    return {name,
            [](const std::string& text) {
                auto record = std::make_shared<Record>();
                (*record).*address = text;
                return std::shared_ptr<void>(record);
            },
            [](void* record) { (static_cast<Record*>(record)->*loader)(); },
            [](void* record) { return (static_cast<Record*>(record)->*field).get(); },
            [](void* record, std::shared_ptr<const ui::Image> picture) {
                (static_cast<Record*>(record)->*field).set(std::move(picture));
            }};
}

class PictureLoaderTest : public ::testing::TestWithParam<PictureRecord> {
protected:
    void SetUp() override {
        scratch_.write("pictures/dot.png", pngOf(3, 2));
        scratch_.write("pictures/Zoë's face.png", pngOf(4, 4));
        scratch_.write("pictures/notes.txt", "not a picture");
        scratch_.write("pictures/wide.png", pngOf(ui::Image::kMaxSide + 1, 1));
        // The 16-bit PGM that over-read stb_image's heap and crashed the worker,
        // named as a PNG.
        scratch_.write("pictures/hostile.png", hostilePgm());
        // Beside the bundle's folder, not in it.
        scratch_.write("secret.png", pngOf(1, 1));
    }

    // Loads `address` into a record whose picture was already set, so a
    // failed load shows by the field becoming absent.
    std::shared_ptr<const ui::Image> load(const std::string& address) {
        const auto& record = GetParam();
        auto object = record.make(address);
        record.setPicture(object.get(), ui::Image::imageWithData(pngOf(1, 1)));
        record.load(object.get());
        return record.picture(object.get());
    }

    test::ScratchDirectory scratch_;
    test::ScopedBundleRoot bundle_{scratch_.path() / "pictures"};
};

TEST_P(PictureLoaderTest, ReadsAFileAddress) {
    const auto picture = load("file://" + (scratch_.path() / "pictures/dot.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 3);
    EXPECT_EQ(picture->pixelHeight(), 2);
}

TEST_P(PictureLoaderTest, ReadsAnHttpAddress) {
    test::TestHttpServer server;
    auto reply = test::ScriptedReply::answer(pngOf(5, 7));
    reply.contentType = "image/png";
    server.enqueue(reply);
    const auto picture = load(server.baseAddress() + "/avatars/maya.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 5);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/avatars/maya.png");
}

TEST_P(PictureLoaderTest, ReadsAnAddressRelativeToTheBundle) {
    const auto picture = load("dot.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 3);
    const auto escaped = load("Zo%C3%AB's%20face.png");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(escaped->pixelWidth(), 4);
}

TEST_P(PictureLoaderTest, LeavesThePictureAbsentWhenNothingDecodes) {
    const auto missingServer = test::TestHttpServer::unusedAddress() + "/a.png";
    const auto besideBundle = (scratch_.path() / "secret.png").string();
    for (const std::string address : {
             "",                                   // not an address
             "dot .png",                           // a space is not allowed
             "dot%2.png",                          // a broken escape
             "notes.txt",                          // not a picture
             "wide.png",                           // over the size bound
             "missing.png",                        // nothing there
             "../secret.png",                      // leaves the bundle
             "%2E%2E/secret.png",                  // the same, escaped
             besideBundle.c_str(),                 // a path, not a file address
             "gopher://example.invalid/dot.png",   // a scheme nothing reads
             missingServer.c_str(),                // nobody answers
         }) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(load(address));
    }
}

// Bytes that are no PNG or JPEG, or a PNG cut short, leave the picture absent
// at every kind of address, and the worker running.
TEST_P(PictureLoaderTest, LeavesThePictureAbsentForAHostilePicture) {
    EXPECT_FALSE(load("hostile.png"));
    EXPECT_FALSE(load("file://" + (scratch_.path() / "pictures/hostile.png").string()));
    const std::string png = pngOf(40, 40);
    for (const std::string& body : {hostilePgm(), png.substr(0, png.size() - 20)}) {
        test::TestHttpServer server;
        auto reply = test::ScriptedReply::answer(body);
        reply.contentType = "image/png";
        server.enqueue(reply);
        EXPECT_FALSE(load(server.baseAddress() + "/avatars/maya.png"));
        EXPECT_EQ(server.requests().size(), 1u);
    }
    // The loader still reads a good picture after them.
    EXPECT_TRUE(load("dot.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Records, PictureLoaderTest,
    ::testing::Values(pictureRecord<Sketch, &Sketch::url, &Sketch::image, &Sketch::loadImage>("Sketch"),
                      pictureRecord<Artist, &Artist::iconUrl, &Artist::icon, &Artist::loadIcon>("Artist"),
                      pictureRecord<Invite, &Invite::previewUrl, &Invite::preview, &Invite::loadPreview>("Invite")),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
