#pragma once

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// The child widget of `parent` named `name`; a test that looks for one that
// is not there fails, and gets null.
template <typename T>
T* child(const QWidget& parent, const char* name) {
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}
