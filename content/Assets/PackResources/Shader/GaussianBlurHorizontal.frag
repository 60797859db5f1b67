// Gaussian blur along _offset (texels per tap): 9 taps at whole steps, as the temporary images
// are point-sampled.
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _offset;
out vec4 fragColor;
void main() {
    vec2 d = _offset.xy * _MainTex_TexelSize.xy;
    vec3 c = texture(_MainTex, vUV).rgb * 0.227027;
    c += (texture(_MainTex, vUV + d).rgb + texture(_MainTex, vUV - d).rgb) * 0.1945946;
    c += (texture(_MainTex, vUV + 2.0 * d).rgb + texture(_MainTex, vUV - 2.0 * d).rgb) * 0.1216216;
    c += (texture(_MainTex, vUV + 3.0 * d).rgb + texture(_MainTex, vUV - 3.0 * d).rgb) * 0.054054;
    c += (texture(_MainTex, vUV + 4.0 * d).rgb + texture(_MainTex, vUV - 4.0 * d).rgb) * 0.016216;
    fragColor = vec4(c, 1.0);
}
