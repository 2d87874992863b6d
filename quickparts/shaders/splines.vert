#version 150
in vec2 vertex;
in float width;
in vec4 color;
out float v_width;
out vec4 v_color;
void main()
{
    gl_Position = vec4(vertex, 0.0, 1.0);
    v_width = width;
    v_color = color;
}
