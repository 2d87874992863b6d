#version 150
in vec2 qt_MultiTexCoord0;
in vec2 originalKeypoint;
in vec2 currentKeypoint;
out vec2 qt_TexCoord0;
uniform mat4 qt_Matrix;
uniform float warpFactor;
void main()
{
    qt_TexCoord0 = qt_MultiTexCoord0;
    gl_Position = qt_Matrix * vec4(mix(originalKeypoint, currentKeypoint, warpFactor), 0.0, 1.0);
}
