#version 150 core

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 morphPosition;

out vec2 uvT;

uniform mat4 mvp;
uniform float morph;

void main()
{
    uvT = vertexTexCoord;
    gl_Position = mvp * vec4(mix(vertexPosition, morphPosition, morph), 1.0);
}
