#!/usr/bin/env bash
# The module must export its format's entry points and the embedded-resource
# lookups, and nothing of the framework, the processor or the engine, so that
# several plug-ins built on the same framework can share one host process.
set -euo pipefail
module="$1"; shift
symbols=$(nm -D --defined-only "$module" | sed -E 's/^[0-9a-f]+ [A-Za-z] //' | c++filt)
status=0
for wanted in "$@"; do
  if ! grep -qxF -- "$wanted" <<<"$symbols"; then
    echo "missing export: $wanted"; status=1
  fi
done
leaks=$(grep -v -E '^(GetPluginFactory|ModuleEntry|ModuleExit|clap_entry|lv2_descriptor|lv2ui_descriptor|BinaryData::.*)$' <<<"$symbols" || true)
if [ -n "$leaks" ]; then
  echo "exported but should be hidden:"; echo "$leaks" | head -20; status=1
fi
[ $status -eq 0 ] && echo "exports ok ($(wc -l <<<"$symbols") symbols)"
exit $status
