#version 150
// Premultiplied colour.
in vec4 g_color;
out vec4 fragColor;
void main()
{
    fragColor = vec4(g_color.rgb * g_color.a, g_color.a);
}
