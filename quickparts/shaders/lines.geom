#version 150
// A segment as a quad of screen-constant width; the stipple coordinate counts
// dash periods from the segment's start.
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
uniform mat4 mvp;
uniform float pixelScale;
in vec2 v_stipple[];
in float v_width[];
in vec4 v_color[];
out vec4 g_color;
out vec2 g_stipple;
void main()
{
    vec2 p1 = gl_in[0].gl_Position.xy;
    vec2 p2 = gl_in[1].gl_Position.xy;
    float dist = length(p2 - p1);
    vec2 dir = (p2 - p1) / dist;
    vec2 side = vec2(-dir.y, dir.x);
    float w1 = 0.5 * pixelScale * v_width[0];
    float w2 = 0.5 * pixelScale * v_width[1];
    float ratio = v_stipple[0].y / v_stipple[0].x;
    float s = v_stipple[0].x > 0.0 ? dist / (pixelScale * v_stipple[0].x) : 0.0;

    g_color = v_color[0];
    g_stipple = vec2(0.0, ratio);
    gl_Position = mvp * vec4(p1 - side * w1, 0.0, 1.0);
    EmitVertex();
    g_color = v_color[0];
    g_stipple = vec2(0.0, ratio);
    gl_Position = mvp * vec4(p1 + side * w1, 0.0, 1.0);
    EmitVertex();
    g_color = v_color[1];
    g_stipple = vec2(s, ratio);
    gl_Position = mvp * vec4(p2 - side * w2, 0.0, 1.0);
    EmitVertex();
    g_color = v_color[1];
    g_stipple = vec2(s, ratio);
    gl_Position = mvp * vec4(p2 + side * w2, 0.0, 1.0);
    EmitVertex();
    EndPrimitive();
}
