// The stored photo that replaces the hidden picture in picture mode 1: shown one second after the
// start, and what becomes of text that is not Base64, bytes that are not an image, images over the
// size limit and text that is merely odd.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/base64.h"
#include "platform/core/log.h"
#include "tests/support/player_rig.h"

namespace rr {
namespace {

using test::PlayerRig;

struct Rgb {
  int r, g, b;
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kGrey{128, 128, 128};

// An image of w x h pixels, rows from the top, coloured by `colour(x, row)`.
DecodedImage image(int w, int h, const std::function<Rgb(int, int)>& colour) {
  DecodedImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      Rgb c = colour(x, row);
      uint8_t* p = &img.rgba[(static_cast<size_t>(row) * w + x) * 4];
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
      p[3] = 255;
    }
  return img;
}

// 64 x 64: red top left, green top right, blue bottom left, yellow bottom right.
DecodedImage quadrants() {
  return image(64, 64, [](int x, int row) {
    if (row < 32) return x < 32 ? kRed : kGreen;
    return x < 32 ? kBlue : kYellow;
  });
}

std::vector<uint8_t> png(ImageCodec& codec, const DecodedImage& img) {
  std::vector<uint8_t> bytes = codec.encodePng(img);
  EXPECT_FALSE(bytes.empty());
  return bytes;
}

std::string base64(const std::vector<uint8_t>& bytes) { return base64Encode(bytes); }
std::string base64(const std::string& text) {
  return base64Encode(std::vector<uint8_t>(text.begin(), text.end()));
}

std::shared_ptr<Texture> solid(int side, Color c) {
  auto t = std::make_shared<Texture>(side, side);
  t->setPixels(std::vector<Color>(static_cast<size_t>(side) * side, c));
  t->apply();
  return t;
}

SpriteRef spriteOf(std::shared_ptr<Texture> t) {
  RectF r{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  return Sprite::create(std::move(t), r, {0.5f, 0.5f}, 1.0f);
}

// Settings of a player that has not started yet; no first-run reset will clear them.
void storePhoto(PlayerRig& rig, int mode, const std::string* cameraImage) {
  SettingsStore& store = rig.game.store();
  store.setInt("INITIAL", 1);
  store.setInt("MODE", mode);
  if (cameraImage) store.setString("CAMERA_IMAGE", *cameraImage);
  store.save();
}

ImageCodec& codecOf(PlayerRig& rig) { return rig.game.engine().pictures().codec(); }

// ---- the photo on screen ----

Rgb pixel(const DecodedImage& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult isColour(const DecodedImage& img, int x, int y, Rgb want) {
  Rgb got = pixel(img, x, y);
  if (std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
      std::abs(got.b - want.b) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << ","
                                       << got.g << "," << got.b << " not " << want.r << ","
                                       << want.g << "," << want.b;
}

TEST(PlayerPhoto, ModeOneShowsTheStoredPhotoOneSecondAfterTheStart) {
  test::TestGameOptions options;
  options.draw = true;
  PlayerRig rig(options);
  const std::string text = base64(png(codecOf(rig), quadrants()));
  storePhoto(rig, 1, &text);
  // The scene's own hidden picture: plain grey, larger than the photo.
  rig.content->setSprite(spriteOf(solid(128, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1})));
  rig.roach->TEXTURE_BG_POINT = solid(32, {1, 1, 1, 1});
  rig.roach->START_Y = rig.roach->TARGET_Y = -400;  // out of the way of the picture
  rig.game.frame();  // start: the loader waits from here

  // Uncover units -40..40 around the centre, where the 64 x 64 photo will stand.
  for (Vec2 c : {Vec2{-40, -40}, Vec2{0, -40}, Vec2{-40, 0}, Vec2{0, 0}}) rig.roach->PointMask(c);

  // One unit is one screen pixel; the photo's quadrants are centred 16 pixels off the centre.
  const int left = 360 - 16, right = 360 + 16, top = 640 + 16, bottom = 640 - 16;
  rig.game.frame(39);  // 40 frames, one second, have passed: the scene's picture is still there
  auto before = rig.game.engine().video().readPixels();
  ASSERT_TRUE(before);
  for (auto [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}})
    EXPECT_TRUE(isColour(*before, x, y, kGrey));

  rig.game.frame();
  auto after = rig.game.engine().video().readPixels();
  ASSERT_TRUE(after);
  EXPECT_TRUE(isColour(*after, left, top, kRed));
  EXPECT_TRUE(isColour(*after, right, top, kGreen));
  EXPECT_TRUE(isColour(*after, left, bottom, kBlue));
  EXPECT_TRUE(isColour(*after, right, bottom, kYellow));
  // Outside the photo (and inside the uncovered square) nothing of the grey is left.
  EXPECT_FALSE(isColour(*after, 360 - 36, 640, kGrey));
  // Still covered: the photo does not show through the mask.
  EXPECT_FALSE(isColour(*after, 360 + 16, 640 + 60, kGreen));

  const SpriteRef& shown = rig.content->sprite();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->texture->width(), 64);
  EXPECT_EQ(shown->texture->height(), 64);
  EXPECT_EQ(shown->rect.w, 64);
  EXPECT_EQ(shown->pivot.x, 0.5f);
  EXPECT_EQ(shown->pixelsPerUnit, 1.0f);
}

// ---- what the loader makes of the stored text ----

enum class Shows { ScenesOwn, Photo, Default };

struct PhotoCase {
  const char* name;
  int mode;
  bool stored;  // "CAMERA_IMAGE" is present
  std::function<std::string(ImageCodec&)> text;
  Shows shows;
  int photoW = 0, photoH = 0;
};

class PlayerPhotoLoader : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(PlayerPhotoLoader, ReplacesThePictureOnceAfterOneSecondOrKeepsIt) {
  const PhotoCase& c = GetParam();
  PlayerRig rig;
  const std::string text = c.text ? c.text(codecOf(rig)) : std::string();
  storePhoto(rig, c.mode, c.stored ? &text : nullptr);
  const SpriteRef scenes = rig.content->sprite();
  ASSERT_TRUE(scenes);

  rig.game.frame(40);
  EXPECT_EQ(rig.content->sprite(), scenes) << "the first second shows the scene's own picture";
  rig.game.frame();
  const SpriteRef shown = rig.content->sprite();
  switch (c.shows) {
    case Shows::ScenesOwn:
      EXPECT_EQ(shown, scenes);
      break;
    case Shows::Default:
      ASSERT_TRUE(shown);
      EXPECT_NE(shown, scenes);
      EXPECT_EQ(shown, rig.game.engine().pictures().get("content_default"));
      break;
    case Shows::Photo:
      ASSERT_TRUE(shown);
      EXPECT_NE(shown, scenes);
      EXPECT_EQ(shown->texture->width(), c.photoW);
      EXPECT_EQ(shown->texture->height(), c.photoH);
      EXPECT_EQ(shown->rect.w, c.photoW);
      EXPECT_EQ(shown->rect.h, c.photoH);
      break;
  }
  // The loader runs once.
  rig.content->setSprite(scenes);
  rig.game.frame(80);
  EXPECT_EQ(rig.content->sprite(), scenes);
  EXPECT_FALSE(rig.main->STOP) << "the game goes on";
}

// A photo in the file too long for the store to load: it is not a photo that failed to decode,
// nor a missing one, so the scene's own picture stays.
TEST(PlayerPhoto, OneTooLongToLoadLeavesTheScenesOwnPicture) {
  test::TestGameOptions options;
  options.dataDir = test::freshTempDir("long-photo");
  {
    Log log;
    log.setEcho(false);
    auto store = SettingsStore::open(options.dataDir / "settings.db", log);
    store->setInt("INITIAL", 1);
    store->setInt("MODE", 1);
    store->setString("CAMERA_IMAGE", std::string(SettingsStore::kMostValueBytes + 4, 'Q'));
    store->save();
  }
  {
    PlayerRig rig(options);
    ASSERT_TRUE(rig.game.store().withheld("CAMERA_IMAGE"));
    const SpriteRef scenes = rig.content->sprite();
    rig.game.frame(42);
    EXPECT_EQ(rig.content->sprite(), scenes);
    EXPECT_FALSE(rig.main->STOP);
  }
  std::filesystem::remove_all(options.dataDir);
}

std::string validPhoto(ImageCodec& codec) { return base64(png(codec, quadrants())); }
std::function<std::string(ImageCodec&)> solidPng(int w, int h) {
  return [w, h](ImageCodec& codec) {
    return base64(png(codec, image(w, h, [](int, int) { return kGreen; })));
  };
}
std::vector<uint8_t> pngSignature() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }

// A PNG whose header claims 100000 x 100000 pixels, with nothing behind it.
std::string hugeHeader(ImageCodec&) {
  std::vector<uint8_t> b = pngSignature();
  std::vector<uint8_t> ihdr = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 1, 0x86, 0xA0,
                               0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), ihdr.begin(), ihdr.end());
  b.resize(b.size() + 64, 0x55);
  return base64(b);
}

std::string truncatedPhoto(ImageCodec& codec) {
  std::vector<uint8_t> bytes = png(codec, quadrants());
  bytes.resize(bytes.size() / 2);
  return base64(bytes);
}

using TextMaker = std::function<std::string(ImageCodec&)>;

// Stored text as it stands.
TextMaker literal(std::string text) {
  return [text = std::move(text)](ImageCodec&) { return text; };
}
// `n` times the character `c`, made only when the case runs.
TextMaker repeated(size_t n, char c) {
  return [n, c](ImageCodec&) { return std::string(n, c); };
}
// Base64 of the given bytes.
TextMaker encoded(std::vector<uint8_t> bytes) {
  return [bytes = std::move(bytes)](ImageCodec&) { return base64(bytes); };
}

// A JPEG whose frame header claims 5000 x 5000 pixels, with nothing behind it.
std::vector<uint8_t> hugeJpegHeader() {
  return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x13, 0x88, 0x13, 0x88, 0x03,
          0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPhotoLoader,
    ::testing::Values(
        PhotoCase{"ValidPng", 1, true, validPhoto, Shows::Photo, 64, 64},
        PhotoCase{"ModeZeroNeverReplaces", 0, true, validPhoto, Shows::ScenesOwn},
        PhotoCase{"ModeTwoNeverReplaces", 2, true, validPhoto, Shows::ScenesOwn},
        PhotoCase{"NoPhotoStored", 1, false, nullptr, Shows::Default},
        PhotoCase{"EmptyText", 1, true, literal(""), Shows::Default},
        // Not Base64: the scene's picture stays.
        PhotoCase{"NotBase64", 1, true, literal("not an image, not Base64"), Shows::ScenesOwn},
        PhotoCase{"ValidPhotoWithTrailingJunk", 1, true,
                  [](ImageCodec& codec) { return validPhoto(codec) + "#"; }, Shows::ScenesOwn},
        PhotoCase{"NonAscii", 1, true, literal("\xC3\x9C\xE2\x82\xAC\xF0\x9F\x90\x9B="),
                  Shows::ScenesOwn},
        PhotoCase{"HighBytes", 1, true, literal("\xFF\xFE\x80\x81"), Shows::ScenesOwn},
        PhotoCase{"OnlyPadding", 1, true, literal("===="), Shows::ScenesOwn},
        PhotoCase{"PaddingInside", 1, true, literal("QQ==QQ=="), Shows::ScenesOwn},
        PhotoCase{"EmbeddedNul", 1, true, literal(std::string("QUJD\0QUJD", 9)),
                  Shows::ScenesOwn},
        PhotoCase{"VeryLongNotBase64", 1, true, repeated(4 << 20, '~'),
                  Shows::ScenesOwn},
        // Base64 of bytes that are no image, or an image that is refused: the default picture.
        PhotoCase{"Base64OfText", 1, true, literal(base64(std::string("hello, world"))),
                  Shows::Default},
        PhotoCase{"TruncatedPng", 1, true, truncatedPhoto, Shows::Default},
        PhotoCase{"PngSignatureOnly", 1, true, encoded(pngSignature()), Shows::Default},
        PhotoCase{"JpegSignatureOnly", 1, true, encoded({0xFF, 0xD8, 0xFF}), Shows::Default},
        PhotoCase{"PngHeaderClaimsAHugeImage", 1, true, hugeHeader, Shows::Default},
        PhotoCase{"JpegHeaderClaimsAHugeImage", 1, true, encoded(hugeJpegHeader()),
                  Shows::Default},
        PhotoCase{"PngAtTheSizeLimit", 1, true, solidPng(4096, 2), Shows::Photo, 4096, 2},
        PhotoCase{"PngOneWiderThanTheLimit", 1, true, solidPng(4097, 2), Shows::Default},
        PhotoCase{"PngOneTallerThanTheLimit", 1, true, solidPng(2, 4097), Shows::Default},
        // Four million characters of valid Base64: three million zero bytes, no image.
        PhotoCase{"VeryLongBase64", 1, true, repeated(4 << 20, 'A'),
                  Shows::Default}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
