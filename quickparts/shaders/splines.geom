#version 150
// The uniform Catmull-Rom span between the second and third input point, as
// a strip of 17 vertex pairs (16 pieces).
layout(lines_adjacency) in;
layout(triangle_strip, max_vertices = 64) out;
uniform mat4 mvp;
uniform float pixelScale;
in float v_width[];
in vec4 v_color[];
out vec4 g_color;

vec2 curve(vec2 p0, vec2 p1, vec2 p2, vec2 p3, float r)
{
    float t = 1.0 + r;
    vec2 a1 = (1.0 - t) * p0 + t * p1;
    vec2 a2 = (2.0 - t) * p1 + (t - 1.0) * p2;
    vec2 a3 = (3.0 - t) * p2 + (t - 2.0) * p3;
    vec2 b1 = ((2.0 - t) * a1 + t * a2) * 0.5;
    vec2 b2 = ((3.0 - t) * a2 + (t - 1.0) * a3) * 0.5;
    return (2.0 - t) * b1 + (t - 1.0) * b2;
}

void main()
{
    vec2 p0 = gl_in[0].gl_Position.xy;
    vec2 p1 = gl_in[1].gl_Position.xy;
    vec2 p2 = gl_in[2].gl_Position.xy;
    vec2 p3 = gl_in[3].gl_Position.xy;
    float h = 0.5 * pixelScale * v_width[0];
    vec2 previous;
    vec2 current = curve(p0, p1, p2, p3, -1.0 / 16.0);
    vec2 next = p1;
    for (int i = 1; i <= 17; ++i) {
        previous = current;
        current = next;
        next = curve(p0, p1, p2, p3, float(i) / 16.0);
        vec2 u = normalize(next - previous);
        g_color = v_color[0];
        gl_Position = mvp * vec4(current + h * vec2(u.y, -u.x), 0.0, 1.0);
        EmitVertex();
        g_color = v_color[0];
        gl_Position = mvp * vec4(current + h * vec2(-u.y, u.x), 0.0, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
