/*
 * Includes nothing itself: the way back to the low folder runs through ringb.cpp.
 */
#pragma once
class RingB;
