/*
 * Includes nothing, so the cycle with knot.h closes only through tie.cpp.
 */
#pragma once
class Tie;
