#pragma once
// in no layer: no line of the map holds this folder.
class Stray;
