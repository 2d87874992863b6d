#pragma once
// Uses the page, and nothing uses it: in none.
class View;
