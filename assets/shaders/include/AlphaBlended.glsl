// The state of a two-sided surface that is blended over what lies behind it.
//! queue 3000
//! blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
//! cull Off
//! zwrite Off
