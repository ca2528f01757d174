// A surface that draws no colour of its own: it writes black with the opacity of the key light's shadow on
// it, so over a clear background only the shadow shows. Lights that cast no shadow report no occlusion, so
// the least contribution of all lights is the key light's.
float shadowLeast;

void MAIN()
{
    shadowLeast = 1.0;
    BASE_COLOR = vec4(0.0, 0.0, 0.0, 1.0);
}

void DIRECTIONAL_LIGHT()
{
    shadowLeast = min(shadowLeast, SHADOW_CONTRIB);
}

void POST_PROCESS()
{
    COLOR_SUM = vec4(0.0, 0.0, 0.0, clamp(1.0 - shadowLeast, 0.0, 1.0));
}
