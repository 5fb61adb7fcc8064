export { EncodeCancelled, EncodeOutOfOrder, EncoderUnavailable } from "./errors";
export { muxMp4, type MuxInput, type Sample } from "./mux";
export { findEncoderConfig, h264Codecs, startMediaStack, type EncoderChoice, type WebCodecs } from "./config";
export { encodeH264, TIMESCALE, type EncodeInput } from "./encode";
