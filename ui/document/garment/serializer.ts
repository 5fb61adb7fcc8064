import {
  saveThumbnail,
  type SerializeRequest,
  type SerializeResult,
  type SerializerClient,
  type ThumbnailRenderer,
} from "../serializer/index";
import { isGarmentArchive, readChartOrGarment } from "./read";
import type { ChartOrGarmentReadResult, GarmentSaveRequest } from "./types";
import { writeGarmentArchive } from "./write";

/** A save request: a chart's, or a garment's (then `assets` and `extraEntries` are not used). */
export type ChartSaveRequest = SerializeRequest & { readonly garment?: GarmentSaveRequest };

/** The serializer as the documents manager uses it: charts and garments both ways. */
export interface ChartSerializer {
  serialize(request: ChartSaveRequest): Promise<SerializeResult>;
  deserialize(bytes: Uint8Array): Promise<ChartOrGarmentReadResult>;
  dispose(): void;
  /** Loads the code the jobs run on ahead of the first, where it loads on first use. */
  load?(): Promise<unknown>;
}

/**
 * Charts go through the serialize worker as before. The worker does not
 * know garments yet, so garment files are read and written here on the
 * calling thread by the same functions; a fresh thumbnail of a garment is
 * drawn here too when a renderer is given (else the one it has is kept),
 * and a failing render keeps the one it has.
 */
export function garmentAwareSerializer(
  client: SerializerClient,
  options: { readonly renderThumbnail?: ThumbnailRenderer } = {},
): ChartSerializer {
  return {
    async serialize(request) {
      if (!request.garment) return client.serialize(request);
      const thumbnail = await saveThumbnail(request, options.renderThumbnail);
      const bytes = await writeGarmentArchive(thumbnail ? { ...request.garment, thumbnail } : request.garment);
      return thumbnail ? { bytes, thumbnail } : { bytes };
    },
    async deserialize(bytes) {
      if (isGarmentArchive(bytes)) return readChartOrGarment(bytes);
      return { ...(await client.deserialize(bytes)), garment: null };
    },
    dispose: () => client.dispose(),
  };
}
