#version 150
// One sample of an arc: angle 0 is the lowest point, pi/2 the rightmost.
in float relAngle;
in vec2 center;
in vec2 radius;
in float startAngle;
in float endAngle;
in float width;
in vec4 color;
out float v_width;
out vec4 v_color;
void main()
{
    float angle = mix(startAngle, endAngle, relAngle);
    gl_Position = vec4(center + radius * vec2(sin(angle), cos(angle)), 0.0, 1.0);
    v_width = width;
    v_color = color;
}
