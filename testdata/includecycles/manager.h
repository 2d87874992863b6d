#pragma once
// in a cycle
#include "context.h"
#include <QObject>
class Manager;
