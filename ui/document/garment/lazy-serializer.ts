import { loadOnce } from "../../base/load-once";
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
  const code = loadOnce(() =>
    Promise.all([import("./serializer"), import("../serializer/client")]).then(
      ([{ garmentAwareSerializer }, { createSerializerClient }]) =>
        garmentAwareSerializer(createSerializerClient(options)),
    ),
  );
  return {
    load: code.load,
    serialize: async (request) => (await code.load()).serialize(request),
    deserialize: async (bytes) => (await code.load()).deserialize(bytes),
    // Nothing has started a worker before the code loaded.
    dispose: () => code.current?.dispose(),
  };
}
