#version 150
in vec2 vertex;
in vec2 stipple;
in float width;
in vec4 color;
out vec2 v_stipple;
out float v_width;
out vec4 v_color;
void main()
{
    gl_Position = vec4(vertex, 0.0, 1.0);
    v_width = width;
    v_color = color;
    v_stipple = stipple + vec2(0.1, 0.1);
}
