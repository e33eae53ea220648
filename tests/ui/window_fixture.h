// A main window that answers its dialogs through FakeDialogs, with lookups of
// its controls by name.
#pragma once

#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>

#include "support/fake_dialogs.h"
#include "ui/Unit1.h"

namespace morvalen::testing {

class WindowTest : public ::testing::Test {
protected:
    template <typename Control>
    Control* Find(const char* name) {
        auto* control = window.findChild<Control*>(QString::fromLatin1(name));
        if (control == nullptr) ADD_FAILURE() << "no control " << name;
        return control;
    }

    QLineEdit* Edit(int number) { return Find<QLineEdit>(("Edit" + std::to_string(number)).c_str()); }
    QSlider* TrackBar(int number) { return Find<QSlider>(("TrackBar" + std::to_string(number)).c_str()); }

    FakeDialogs dialogs;
    TForm1 window{&dialogs};
};

}  // namespace morvalen::testing
