// The precompiled header of the libraries and programs with windows: the
// core set and the widgets nearly every window uses. Each file includes the
// rest of what it uses; a bigger header costs every file more to load than it
// saves.
#pragma once
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "core_pch.h"
