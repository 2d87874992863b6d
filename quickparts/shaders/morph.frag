#version 150 core

in vec2 uvT;
out vec4 fragColor;

uniform sampler2D diffuseTexture;

void main()
{
    fragColor = texture(diffuseTexture, uvT);
}
