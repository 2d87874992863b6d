#version 150
// Straight colour where the dash is on, nothing between dashes.
in vec4 g_color;
in vec2 g_stipple;
out vec4 fragColor;
void main()
{
    fragColor = fract(g_stipple.x) < g_stipple.y ? g_color : vec4(0.0);
}
