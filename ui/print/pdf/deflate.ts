import { deflateBytes } from "../../document/index";
import type { Deflater } from "./object-table";

/**
 * The writer's default compression: zlib-wrapped deflate at level 6 through
 * the engine's native compression stream, fflate where there is none (the
 * document core's `deflateBytes`). It runs the same on the interface thread
 * and in workers; one engine always gives the same bytes, so its files stay
 * reproducible.
 */
export const defaultDeflater: Deflater = (data) => deflateBytes(data, "zlib");
