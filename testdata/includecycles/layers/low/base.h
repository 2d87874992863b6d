#pragma once
// The lowest layer: includes nothing of the fixture.
class Base;
