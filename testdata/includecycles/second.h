#pragma once
// in a cycle
