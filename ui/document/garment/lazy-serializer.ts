import type { SerializerClientOptions } from "../serializer/index";
import type { ChartSerializer } from "./serializer";

/**
 * `garmentAwareSerializer` over `createSerializerClient`, with their code
 * (the chart and garment archives, the format's reader and writer, deflate)
 * loaded on the first save or open, or by `load` once the start screen is
 * drawn: none of it is needed to draw the start screen. The two modules are
 * imported by their own paths: importing the indexes would make every name
 * they export used, and keep it all in the start's script.
 */
export function loadingChartSerializer(options: SerializerClientOptions = {}): ChartSerializer {
  let loaded: Promise<ChartSerializer> | null = null;
  const load = () =>
    (loaded ??= Promise.all([import("./serializer"), import("../serializer/client")]).then(
      ([{ garmentAwareSerializer }, { createSerializerClient }]) =>
        garmentAwareSerializer(createSerializerClient(options)),
      (error: unknown) => {
        // A load that failed is tried again by the next job.
        loaded = null;
        throw error;
      },
    ));
  return {
    load,
    serialize: async (request) => (await load()).serialize(request),
    deserialize: async (bytes) => (await load()).deserialize(bytes),
    // Nothing has started a worker before the code loaded.
    dispose: () => void loaded?.then((serializer) => serializer.dispose()).catch(() => undefined),
  };
}
