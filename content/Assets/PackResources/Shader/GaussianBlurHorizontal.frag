// Gaussian blur along _offset (texels per tap): 13 taps at whole steps (the temporary images are
// point-sampled), sigma 2.93 texels — in one pass the spread that three passes of the former
// 9-tap kernel (sigma 1.69) gave, so the settlement's background looks the same from one
// vertical-plus-horizontal iteration.
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _offset;
out vec4 fragColor;
const float kWeights[7] = float[7](0.13984, 0.13192, 0.11078, 0.08274, 0.05500, 0.03253, 0.01712);
void main() {
    vec2 d = _offset.xy * _MainTex_TexelSize.xy;
    vec3 c = texture(_MainTex, vUV).rgb * kWeights[0];
    for (int i = 1; i < 7; ++i) {
        vec2 o = float(i) * d;
        c += (texture(_MainTex, vUV + o).rgb + texture(_MainTex, vUV - o).rgb) * kWeights[i];
    }
    fragColor = vec4(c, 1.0);
}
