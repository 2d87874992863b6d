#version 150
// The region a third of the glass's size under its centre, three times
// enlarged, in a circle with a thin white rim.
in vec2 qt_TexCoord0;
out vec4 fragColor;
uniform sampler2D source;
uniform float qt_Opacity;
uniform vec2 center;
uniform vec2 itemSize;
uniform vec2 texSize;
void main()
{
    float zoom = 1.0 / 3.0;
    vec2 centreCoord = center / texSize;
    vec2 scale = itemSize / texSize * zoom;
    vec4 sample = texture(source, centreCoord + (qt_TexCoord0 - vec2(0.5, 0.5)) * scale) + vec4(0.0, 0.0, 0.0, 1.0);
    float d = distance(qt_TexCoord0, vec2(0.5, 0.5));
    if (d < 0.49)
        fragColor = sample * qt_Opacity;
    else if (d < 0.5)
        fragColor = vec4(1.0) * qt_Opacity;
    else
        fragColor = vec4(0.0);
}
