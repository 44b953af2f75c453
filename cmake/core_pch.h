// The precompiled header of the libraries without windows: no QtWidgets.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtSql>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
