#version 150
// The quad between the second and third of four arc samples; the outer two
// give the tangents.
layout(lines_adjacency) in;
layout(triangle_strip, max_vertices = 4) out;
uniform mat4 mvp;
uniform float pixelScale;
in float v_width[];
in vec4 v_color[];
out vec4 g_color;
vec2 perp(vec2 v) { return vec2(v.y, -v.x); }
void main()
{
    vec2 p0 = gl_in[0].gl_Position.xy;
    vec2 p1 = gl_in[1].gl_Position.xy;
    vec2 p2 = gl_in[2].gl_Position.xy;
    vec2 p3 = gl_in[3].gl_Position.xy;
    vec2 d1 = perp(normalize(p2 - p0));
    vec2 d2 = perp(normalize(p3 - p1));
    float h = 0.5 * pixelScale * v_width[0];
    g_color = v_color[0];
    gl_Position = mvp * vec4(p1 - h * d1, 0.0, 1.0);
    EmitVertex();
    g_color = v_color[0];
    gl_Position = mvp * vec4(p1 + h * d1, 0.0, 1.0);
    EmitVertex();
    g_color = v_color[0];
    gl_Position = mvp * vec4(p2 - h * d2, 0.0, 1.0);
    EmitVertex();
    g_color = v_color[0];
    gl_Position = mvp * vec4(p2 + h * d2, 0.0, 1.0);
    EmitVertex();
    EndPrimitive();
}
