#version 150
// Brightness and contrast (after an optional inversion), sharpening by a 5x5
// unsharp mask or a five-point kernel, sepia, premultiplied output.

in vec2 qt_TexCoord0;
out vec4 fragColor;

uniform sampler2D source;
uniform float qt_Opacity;
uniform vec2 imageSize;
uniform float brightness;
uniform float contrast;
uniform float sharpening;
uniform float sharpenKind;
uniform bool inverse;
uniform bool sepia;

vec3 adjust(vec3 c)
{
    if (inverse)
        c = vec3(1.0) - c;
    return vec3(brightness) + contrast * c;
}

vec3 adjustedAt(vec2 t)
{
    return adjust(texture(source, t).rgb);
}

void main()
{
    vec4 s = texture(source, qt_TexCoord0);
    vec3 c = adjust(s.rgb);
    vec2 step = vec2(1.0 / imageSize.x, 1.0 / imageSize.y);
    if (sharpenKind == 1.0) {
        float g[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
        vec3 sum = vec3(0.0);
        for (int j = -2; j <= 2; ++j) {
            for (int i = -2; i <= 2; ++i) {
                float k = (i == 0 && j == 0) ? -476.0 : g[i + 2] * g[j + 2];
                sum += k * adjustedAt(qt_TexCoord0 + vec2(float(i) * step.x, float(j) * step.y));
            }
        }
        c = mix(c, -sum / 256.0, sharpening);
    } else if (sharpenKind == 2.0) {
        vec3 k = 5.0 * c
                 - adjustedAt(qt_TexCoord0 - vec2(step.x, 0.0))
                 - adjustedAt(qt_TexCoord0 - vec2(0.0, step.y))
                 - adjustedAt(qt_TexCoord0 + vec2(0.0, step.y))
                 - adjustedAt(qt_TexCoord0 + vec2(step.x, 0.0));
        c = mix(c, k, sharpening);
    }
    if (sepia) {
        c = vec3(0.393 * c.r + 0.769 * c.g + 0.189 * c.b,
                 0.349 * c.r + 0.686 * c.g + 0.168 * c.b,
                 0.272 * c.r + 0.534 * c.g + 0.131 * c.b);
    }
    fragColor = qt_Opacity * vec4(s.a * c, s.a);
}
