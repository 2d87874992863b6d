#version 150
uniform mat4 mvp;
in vec2 vertex;
in vec4 color;
out vec4 g_color;
void main()
{
    gl_Position = mvp * vec4(vertex, 0.0, 1.0);
    g_color = color;
}
