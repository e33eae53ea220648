/*
 * Table-driven checks of the two helpers that settle a save file's name: one swaps the extension
 * of the last file used, the other adds an extension to a typed name that has none.
 */
#include "ui/save_names.h"

#include <gtest/gtest.h>

#include "support/fake_dialogs.h"

namespace morvalen::testing {
namespace {

TEST(ProposedSaveName, IsTheLastFileWithTheCommandsExtension) {
    const struct {
        // Empty when there is no last file, and the proposal must then stay empty instead of
        // becoming ".prg".
        const char* last;
        const char* extension;
        const char* proposed;
    } cases[] = {
        {"/pics/photo.jpg", "prg", "/pics/photo.prg"},
        {"/pics/photo.prg", "raw", "/pics/photo.raw"},  // Save Raw after Save C64 Prg
        {"/pics/photo.raw", "png", "/pics/photo.png"},
        {"/pics/holiday.2024.jpg", "prg", "/pics/holiday.2024.prg"},  // only the last extension goes
        {"/pics/photo", "raw", "/pics/photo.raw"},
        {"/pics.old/photo", "raw", "/pics.old/photo.raw"},  // a dotted folder is no extension
        {"", "prg", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedSaveName(QString::fromUtf8(c.last), QString::fromLatin1(c.extension)),
                  QString::fromUtf8(c.proposed))
            << c.last;
}

TEST(WithExtension, CompletesOnlyANameWithoutOne) {
    const struct {
        // A trailing dot counts as no extension and must not be doubled: "/out/photo." gives
        // "/out/photo.prg". The dot in "/out.d" belongs to the folder, so that name is still
        // completed.
        const char* typed;
        const char* result;
    } cases[] = {
        {"/out/photo", "/out/photo.prg"},
        {"/out/photo.", "/out/photo.prg"},
        {"/out/photo.prg", "/out/photo.prg"},
        {"/out/photo.bin", "/out/photo.bin"},  // another extension is the user's choice
        {"/out.d/photo", "/out.d/photo.prg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithExtension(QString::fromUtf8(c.typed), QStringLiteral("prg")), QString::fromUtf8(c.result))
            << c.typed;
}

}  // namespace
}  // namespace morvalen::testing
