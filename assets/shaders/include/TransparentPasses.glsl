// The passes that depth peeling draws a transparent surface with. Each layer is written, not blended.
//! pass TAVO_TransparentDepthPass
//! blend SrcAlpha OneMinusSrcAlpha
//! pass TAVO_TransparentFirstPass
//! pass TAVO_TransparentPeelingPass
