#include "model/ImageItem.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(ImageItem, roundTrip) {
    ImageItem item;
    item.filename = QStringLiteral("a.jpg");
    item.crop = CropRect{0.1, 0.2, 0.5, 0.5};
    auto text = json::serialize(item);
    ASSERT_TRUE(text);
    auto back = json::parse<ImageItem>(*text);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_EQ(*back, item);
}
