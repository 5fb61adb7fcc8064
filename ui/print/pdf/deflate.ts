import { zlibSync } from "fflate";
import type { Deflater } from "./object-table";

/**
 * The writer's default compression: zlib-wrapped deflate from fflate. It runs
 * the same on the interface thread and in workers and gives the same bytes on
 * every engine, so files stay reproducible.
 */
export const defaultDeflater: Deflater = async (data) => zlibSync(data, { level: 6 });
