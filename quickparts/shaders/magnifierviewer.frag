#version 150
// The region under the viewer's centre enlarged by zoomRatio, with an
// optional stretch of each channel from [min, max] to [0, 1.5].
in vec2 qt_TexCoord0;
out vec4 fragColor;
uniform sampler2D source;
uniform float qt_Opacity;
uniform vec2 center;
uniform vec2 itemSize;
uniform vec2 texSize;
uniform float zoomRatio;
uniform bool enhancement;
uniform vec3 minrgb;
uniform vec3 maxrgb;
void main()
{
    vec2 centreCoord = center / texSize;
    vec2 scale = itemSize / texSize / zoomRatio;
    vec4 sample = texture(source, centreCoord + (qt_TexCoord0 - vec2(0.5, 0.5)) * scale) + vec4(0.0, 0.0, 0.0, 1.0);
    vec3 colour = sample.rgb;
    if (enhancement)
        colour = clamp(colour - minrgb, vec3(0.0), maxrgb) / maxrgb * 1.5;
    fragColor = vec4(colour * qt_Opacity, sample.a);
}
