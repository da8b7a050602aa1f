"""Exports the five factory profiles and a profile with every function through zrvctl in a
throw-away home, checks every document against the schema, and checks that the schema
refuses broken documents."""
import copy
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

schema_path, zrvctl, every_function = sys.argv[1:4]
schema = json.load(open(schema_path))
jsonschema.Draft7Validator.check_schema(schema)
validator = jsonschema.Draft7Validator(schema)

with tempfile.TemporaryDirectory() as home:
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    env.pop("XDG_DOCUMENTS_DIR", None)

    def zrvctl_run(*args):
        run = subprocess.run([zrvctl, *args], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"zrvctl {' '.join(args)} failed: {run.stderr}")
        return run.stdout

    documents = {}
    for number in range(1, 6):
        documents[f"factory {number}"] = json.loads(zrvctl_run("profile", "export", "--json", str(number), "-"))
    zrvctl_run("profile", "import", "--json", every_function, "2")
    documents["every function"] = json.loads(zrvctl_run("profile", "export", "--json", "2", "-"))
    if documents["every function"] != json.load(open(every_function)):
        sys.exit("every-function.json does not come back the same from import and export")

    failed = False
    for name, document in documents.items():
        for error in validator.iter_errors(document):
            print(f"{name}: {error.json_path}: {error.message}")
            failed = True

    broken = copy.deepcopy(documents["factory 1"])
    broken["buttons"][0]["function"] = "CLIK"
    broken_rate = copy.deepcopy(documents["factory 1"])
    broken_rate["reportRate"] = 600
    for name, document in (("bad function", broken), ("bad rate", broken_rate)):
        if validator.is_valid(document):
            print(f"the schema takes a document with a {name}")
            failed = True
    sys.exit(1 if failed else 0)
