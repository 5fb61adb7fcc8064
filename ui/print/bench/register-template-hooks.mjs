import { register } from "node:module";

register("../../lettering/bench/asset-urls.mjs", import.meta.url);
register("./template-hooks.mjs", import.meta.url);
